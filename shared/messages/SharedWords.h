#pragma once
// The words that both programs say alike, letter for letter. Each program's messages
// library takes them from here, and so does the start that both programs share
// (ProgramMain), which cannot use either program's library.

// A file could not be opened, read or written whole.
inline constexpr const char* kCannotOpenWords = "Canot open !!!";
inline constexpr const char* kErrorReadWords = "Error read !!!";
inline constexpr const char* kErrorWriteWords = "Error write !!!";

// Asked before a document with changes is dropped (New, Open, closing).
inline constexpr const char* kSaveQuestionWords = "Save ?";

// An exception that no handler of a window event caught, and that carries no words
// of its own.
inline constexpr const char* kUnknownErrorWords = "Unknown error";

// Said once at start when the remembered settings are not a regular file of at most
// 1 MiB; the file is left as it is.
inline constexpr const char* kSettingsRefusedWords =
    "The remembered settings cannot be read: the program starts with its defaults";
