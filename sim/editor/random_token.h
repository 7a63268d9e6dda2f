// Unguessable names for one run of the editor: the token only its page knows, and its private
// folder's name.
#pragma once

#include <string>

// 128 random bits from the system's random source as 32 lowercase hex digits.
std::string RandomHex128();
