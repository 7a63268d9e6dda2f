// Linkage of the symbols that cross between the module and the host that loads it.
//
// The host defines the framework's members, its two exported pointers and (off Windows) the
// tick and the game-memory calls; the module only declares them. On Windows they travel through
// a DLL's import table, elsewhere through the dynamic symbols of the host executable or library.
#pragma once

#if defined(_WIN32)
#  if defined(VELOMARK_BUILDING_HOST)
#    define VELOMARK_HOST_API __declspec(dllexport)
#  else
#    define VELOMARK_HOST_API __declspec(dllimport)
#  endif
#  define VELOMARK_MODULE_EXPORT __declspec(dllexport)
#else
#  define VELOMARK_HOST_API __attribute__((visibility("default")))
#  define VELOMARK_MODULE_EXPORT __attribute__((visibility("default")))
#endif

// Callbacks handed to the host: the Direct3D hook convention on 32-bit Windows is stdcall.
#if defined(_WIN32) && defined(__i386__)
#  define VELOMARK_CALLBACK __stdcall
#else
#  define VELOMARK_CALLBACK
#endif

// The module is built by GCC (MinGW), the host framework by Microsoft's compiler, so the two
// meet only where both C++ ABIs agree. The rules that keep it so, checked where they can be:
// - The host's members are imported by the names platform/abi/*.def pair with GCC's, derived from
//   these declarations by scripts/tools/host_import_names.py, which fails on any difference with
//   the kept files, on an overloaded member and on a name only one compiler gives. A name is only
//   as right as the declaration's type spelling: Microsoft's decoration writes uint32_t (unsigned
//   int) as I but DWORD (unsigned long) as K, a struct as U and a class as V, where GCC sees the
//   same type. A changed declaration changes the names: rerun the script with --write and review
//   the .def change.
// - Every member takes and returns only scalars and pointers (VelomarkPortableMember): a class
//   returned by value travels through a hidden pointer in one ABI and in registers in the other,
//   and long double is 8 bytes for Microsoft, 12 or 16 for GCC.
// - Enumerations crossing over have a fixed underlying type, so both give them its size.
// - The exported data (PEDSELF, GAME) is declared dllimport: MinGW would otherwise bind it by
//   its own auto-import, which only a GCC-built host supports.
// - Game objects (platform/game_objects.h) have no virtual destructor (one table slot for
//   Microsoft, two for GCC) and no overloaded virtual operation (Microsoft's ABI groups overloads
//   in the table, GCC keeps declaration order).
// - The callbacks the host calls (the main loop, Present) are noexcept: no exception of the
//   module may unwind into a host built with another compiler's exception handling.
template <typename T>
inline constexpr bool kVelomarkPortableType =
    !__is_class(T) && !__is_union(T) && !__is_same(T, long double);

template <typename Class, typename Result, typename... Arguments>
constexpr bool VelomarkPortableMember(Result (Class::*)(Arguments...)) {
  return kVelomarkPortableType<Result> && (kVelomarkPortableType<Arguments> && ...);
}
template <typename Class, typename Result, typename... Arguments>
constexpr bool VelomarkPortableMember(Result (Class::*)(Arguments..., ...)) {
  return kVelomarkPortableType<Result> && (kVelomarkPortableType<Arguments> && ...);
}
