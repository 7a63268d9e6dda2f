// The editor's page (sim/editor/web/), built into the program so that it works wherever the
// program is copied: one file to ship, and nothing served from a folder a request could name.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct WebFile {
  std::string_view path;  // "/index.html"
  std::string_view contentType;
  std::string_view contents;
};

// Every file of the page, made by cmake/embed_files.cmake.
std::span<const WebFile> WebFiles();

// The file served at path, or null.
const WebFile* FindWebFile(std::string_view path);
