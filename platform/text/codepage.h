#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Whether `byte` opens a two-byte character in the system's ANSI code page.
// Always false in single-byte code pages and in UTF-8, whose bytes never pass
// for ASCII ones.
bool IsAnsiLeadByte(unsigned char byte);

// How the code page of texts and file names makes characters of bytes.
enum class CodePageKind { SingleByte, DoubleByte, Utf8 };

// The code page in use: UTF-8 on POSIX; on Windows the process's ANSI code page,
// which the programs' manifests make UTF-8.
CodePageKind CodePageInUse();

// Where the last `count` characters of `text` begin (0 when it has no more than
// `count`). A byte that makes no character with its neighbours, as a stray
// UTF-8 continuation byte, counts as one character.
std::size_t StartOfLastCharacters(std::string_view text, std::size_t count,
                                  CodePageKind kind = CodePageInUse());

// How many characters the UTF-8 `text` holds, counted as StartOfLastCharacters
// counts them.
std::size_t Utf8CharacterCount(std::string_view text);

} // namespace platform
