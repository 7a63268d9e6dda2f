// How deep a JSON text nests, found without parsing it. A JSON parser recurses (or grows a stack)
// once per level of arrays and objects; a request body of 256 KiB can nest over 100,000 levels.
// The editor's page never sends more than two, so a body nesting deeper than a few is refused
// before any parser sees it.
#pragma once

#include <cstddef>
#include <string_view>

// Whether the text opens more than depth arrays or objects inside each other, counting only the
// brackets outside strings. Runs once over the bytes and holds nothing; malformed text is the
// parser's to refuse.
bool JsonNestsDeeperThan(std::string_view text, size_t depth);
