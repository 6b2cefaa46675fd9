// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// A module beside the program exports one function, veliskModule, which
// says what the module is: the interface it implements, the version of that
// interface, and its entry points by name. The loader checks the file first
// (its size and checksum against the check file the build wrote beside it,
// then its ELF tables against its size), then the description, and only then
// hands out an entry point: a damaged module or one of another build is
// refused with the reason, never called.

// The first two fields keep their place and meaning in every layout to come.
inline constexpr std::uint32_t moduleMagic = 0x4b534c56; // "VLSK"
inline constexpr std::uint32_t moduleLayout = 1;

using ModuleUntyped = void (*)();

struct ModuleEntry
{
    const char *name;
    ModuleUntyped function;
};

struct ModuleInterface
{
    const char *name;
    std::uint32_t version; // raised whenever an entry point or a type it passes changes
};

struct ModuleDescription
{
    std::uint32_t magic;
    std::uint32_t layout;
    const char *interface;
    std::uint32_t version;
    std::uint32_t entryCount;
    const ModuleEntry *entries;
};

using DescribeModule = const ModuleDescription *();
inline constexpr char describeModuleSymbol[] = "veliskModule";

// An entry point of an interface, whose type Function the interface's
// version stands for.
template <typename Function> struct ModuleEntryPoint
{
    ModuleInterface interface;
    const char *name;
};

// In a module: its entry point as the description lists it.
template <typename Function>
ModuleEntry moduleEntry(const ModuleEntryPoint<Function> &point, Function *function)
{
    return {point.name, reinterpret_cast<ModuleUntyped>(function)};
}

// In a module: the description of an interface's entry points.
template <std::size_t count>
constexpr ModuleDescription describeModule(const ModuleInterface &interface,
                                           const ModuleEntry (&entries)[count])
{
    return {moduleMagic,       moduleLayout,         interface.name,
            interface.version, std::uint32_t(count), entries};
}

namespace moduledetail {
ModuleUntyped resolve(const QString &module, const ModuleInterface &interface, const char *entry,
                      QString &error);
} // namespace moduledetail

// Where a module stands in a program's directory, which ends with its separator.
inline QString moduleIn(const QString &programDirectory, const char *fileName)
{
    return programDirectory + QLatin1String(fileName);
}

// The check file the build writes beside a module: its size and SHA-256.
inline QString moduleCheckFile(const QString &module)
{
    return module + QLatin1String(".check");
}

// Why a module file cannot be loaded, in French; empty when it passes its
// checks. Nothing of the file is mapped or run.
QString moduleFileFault(const QString &module);

// An entry point of a module beside the program, the module checked and
// loaded at the first call; null when the module is missing, damaged, of
// another interface or version, or lacks the entry point, with the reason in
// error. A module once loaded stays: what it made lives in it.
template <typename Function>
Function *moduleFunction(const QString &module, const ModuleEntryPoint<Function> &point,
                         QString &error)
{
    return reinterpret_cast<Function *>(
        moduledetail::resolve(module, point.interface, point.name, error));
}
