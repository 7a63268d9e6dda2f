// Base64 (RFC 4648, with padding), for bytes inside the editor's JSON answers: the preview's PNG
// pieces and an edited settings file offered for download.
#pragma once

#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);
