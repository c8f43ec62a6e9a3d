// The little JSON the server speaks: the verifier's one flat object read
// in, and texts written out escaped.
#pragma once

#include <map>
#include <string>

// A flat object of strings, numbers, true/false/null. Values are kept as
// their text (strings unescaped); nested objects or arrays make it fail.
bool ParseFlatJson(const std::string& text, std::map<std::string, std::string>& fields);
// "text" with quotes, backslashes, control characters and '<' escaped, so a
// value can never close a string or a script block.
std::string JsonString(const std::string& text);
