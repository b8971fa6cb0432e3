/*
 * Defines each option word once, so that the syntax table and the lookups share it: the value
 * declared under kTemplate in the table is the one `commandLine.Option(kTemplate)` asks for.
 */
#pragma once
// The words of Quorvin's command line, for the batch mode's files.

#include <string_view>

inline constexpr std::string_view kExport = "--export";
inline constexpr std::string_view kTemplate = "--template";
inline constexpr std::string_view kOutput = "--output";
inline constexpr std::string_view kImport = "--import";
inline constexpr std::string_view kImportList = "--import-list";
inline constexpr std::string_view kClass = "--class";
inline constexpr std::string_view kInclude = "--include";
inline constexpr std::string_view kDefine = "--define";
inline constexpr std::string_view kFlags = "--flags";
inline constexpr std::string_view kImportTimeout = "--import-timeout";
