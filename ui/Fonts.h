#pragma once

namespace orv {

// Text in Devanagari (names and addresses typed in Nepali) falls back to the Noto Devanagari
// faces from every family the screens and printed layouts name, instead of showing boxes.
void installfontfallbacks();

} // namespace orv
