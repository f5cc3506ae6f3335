// One field of a CSV line by RFC 4180: in double quotes, its own quotes doubled, when it holds
// a comma, a quote or a line break; as it is otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

std::string csvField(std::string_view text);

// The fields as one line, without its line end.
std::string csvLine(const std::vector<std::string>& fields);

} // namespace quillon
