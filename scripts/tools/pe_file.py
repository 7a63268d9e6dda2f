#!/usr/bin/env python3
"""Reads what the release checks need from a Windows PE file (32 or 64 bits), on its own, without
binutils, so that it also reads back what binutils wrote:

  pe_file.py bindings FILE   the machine, the image base, the entry point and every import and
                             export, one per line: two files with the same lines bind alike
  pe_file.py symbols FILE    the number of COFF symbols and the debugging sections ("0" and
                             nothing else for a stripped file)
  pe_file.py version FILE    the version resource: its fixed numbers and every string, as
                             KEY=VALUE lines

Sections: the headers; the data directories (imports, exports, resources); the version
resource; the commands.
"""
import collections
import struct
import sys

Block = collections.namedtuple("Block", "key value children end")

# --- The headers ---------------------------------------------------------------------------


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as file:
            self.data = file.read()
        if self.data[:2] != b"MZ":
            raise ValueError("not a Windows program or DLL (no MZ header)")
        header = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[header:header + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        (self.machine, sections, _, self.symbol_table, self.symbol_count, optional_size,
         _) = struct.unpack_from("<HHIIIHH", self.data, header + 4)
        optional = header + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        if magic not in (0x10B, 0x20B):
            raise ValueError(f"unknown optional header magic {magic:#x}")
        self.wide = magic == 0x20B  # PE32+: 64-bit image base and import thunks
        self.entry = struct.unpack_from("<I", self.data, optional + 16)[0]
        if self.wide:
            self.image_base = struct.unpack_from("<Q", self.data, optional + 24)[0]
            directories = optional + 112
        else:
            self.image_base = struct.unpack_from("<I", self.data, optional + 28)[0]
            directories = optional + 96
        self.directories = [struct.unpack_from("<II", self.data, directories + 8 * i)
                            for i in range(3)]  # exports, imports, resources
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", self.data, table + 40 * i)
            self.sections.append((self.section_name(name), address,
                                  max(virtual_size, raw_size), raw_offset, raw_size))

    def section_name(self, raw):
        name = raw.rstrip(b"\0").decode("latin-1")
        if name.startswith("/") and self.symbol_table:  # a long name in the string table
            strings = self.symbol_table + 18 * self.symbol_count
            name = self.string_at(strings + int(name[1:]))
        return name

    def offset(self, rva):
        for _, address, size, raw_offset, raw_size in self.sections:
            if address <= rva < address + size and rva - address < raw_size:
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} lies in no section's file data")

    def u16(self, rva):
        return struct.unpack_from("<H", self.data, self.offset(rva))[0]

    def u32(self, rva):
        return struct.unpack_from("<I", self.data, self.offset(rva))[0]

    def string_at(self, offset):
        return self.data[offset:self.data.index(b"\0", offset)].decode("latin-1")

    def text(self, rva):
        return self.string_at(self.offset(rva))

# --- The data directories ------------------------------------------------------------------


def imports(pe):
    rva, size = pe.directories[1]
    lines = []
    while size:
        lookup, _, _, name, first_thunk = struct.unpack_from(
            "<IIIII", pe.data, pe.offset(rva))
        if name == 0:
            break
        dll = pe.text(name)
        thunk = lookup or first_thunk
        step, ordinal_flag = (8, 1 << 63) if pe.wide else (4, 1 << 31)
        while True:
            entry = struct.unpack_from("<Q" if pe.wide else "<I", pe.data, pe.offset(thunk))[0]
            if entry == 0:
                break
            if entry & ordinal_flag:
                lines.append(f"import {dll} #{entry & 0xFFFF}")
            else:
                lines.append(f"import {dll} {pe.text((entry & 0x7FFFFFFF) + 2)}")
            thunk += step
        rva += 20
    return lines


def exports(pe):
    rva, size = pe.directories[0]
    if not size:
        return []
    (_, _, _, _, name, base, functions, names, function_table, name_table,
     ordinal_table) = struct.unpack_from("<IIHHIIIIIII", pe.data, pe.offset(rva))
    named = {pe.u16(ordinal_table + 2 * i): pe.text(pe.u32(name_table + 4 * i))
             for i in range(names)}
    lines = [f"export-name {pe.text(name)}"]
    for index in range(functions):
        address = pe.u32(function_table + 4 * index)
        if address:
            lines.append(f"export {base + index} {named.get(index, '')} {address:#x}")
    return lines

# --- The version resource ------------------------------------------------------------------


def resource_data(pe, type_id):
    """The data of the first resource of the type, whatever its name and language."""
    root = pe.directories[2][0]
    if not root:
        return None
    directory = root
    for level in range(3):
        named, numbered = struct.unpack_from("<HH", pe.data, pe.offset(directory + 12))
        entries = [struct.unpack_from("<II", pe.data, pe.offset(directory + 16 + 8 * i))
                   for i in range(named + numbered)]
        if level == 0:
            entries = [entry for entry in entries if entry[0] == type_id]
        if not entries:
            return None
        target = entries[0][1]
        if level < 2:
            directory = root + (target & 0x7FFFFFFF)
    data_rva, size = struct.unpack_from("<II", pe.data, pe.offset(root + target))
    return pe.data[pe.offset(data_rva):pe.offset(data_rva) + size]


def version_block(data, at):
    """One block of VS_VERSIONINFO at offset AT: its key, value bytes, children and end."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < at + length:
        block = version_block(data, child)
        children.append(block)
        child = (block.end + 3) & ~3
    return Block(key, value, children, at + length)


def version_lines(pe):
    data = resource_data(pe, 16)  # RT_VERSION
    if data is None:
        return ["no version resource"]
    root = version_block(data, 0)
    if root.key != "VS_VERSION_INFO" or len(root.value) < 52:
        return ["a damaged version resource"]
    fields = struct.unpack_from("<13I", root.value)
    if fields[0] != 0xFEEF04BD:
        return ["a damaged version resource"]

    def numbers(high, low):
        return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"
    lines = [f"FILEVERSION={numbers(fields[2], fields[3])}",
             f"PRODUCTVERSION={numbers(fields[4], fields[5])}",
             f"FILETYPE={fields[9]}"]
    for block in root.children:
        if block.key != "StringFileInfo":
            continue
        for table in block.children:
            for string in table.children:
                text = string.value.decode("utf-16-le").rstrip("\0")
                lines.append(f"{table.key}/{string.key}={text}")
    return lines

# --- The commands --------------------------------------------------------------------------


def main(arguments):
    if len(arguments) != 2 or arguments[0] not in ("bindings", "symbols", "version"):
        print(__doc__, file=sys.stderr)
        return 2
    command, path = arguments
    try:
        pe = PeFile(path)
        if command == "bindings":
            lines = [f"machine {pe.machine:#x}", f"image-base {pe.image_base:#x}",
                     f"entry {pe.entry:#x}"] + imports(pe) + exports(pe)
        elif command == "symbols":
            lines = [str(pe.symbol_count)] + [
                name for name, *_ in pe.sections if name.startswith((".debug", ".zdebug"))]
        else:
            lines = version_lines(pe)
    except (ValueError, struct.error, IndexError) as error:
        print(f"pe_file.py: {path}: {error}", file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
