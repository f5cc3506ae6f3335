// SPDX-License-Identifier: GPL-3.0-or-later
// Input quoted back in a message, cut to a length a reader can take in: an argument of a
// hundred thousand characters is named by its start and its length, not printed whole.
#pragma once

#include <string>
#include <string_view>

namespace quillon::cli {

// `input` as it stands when it is short; otherwise its first characters, "..." and how many
// characters it has. Never cuts a UTF-8 sequence in two.
std::string echoed(std::string_view input);

// `message` with every run of characters without a blank longer than an echo may be shortened
// as echoed() shortens it: for messages that others built around the input.
std::string withLongWordsCut(std::string_view message);

} // namespace quillon::cli
