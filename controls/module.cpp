// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/module.h"

#include "core/boundedread.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLibrary>
#include <QSysInfo>

#include <cstring>
#include <elf.h>
#include <optional>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Module", text);
}

// Far above any module of ours, so that a check file cannot make the loader
// read without bound.
constexpr qint64 largestModule = 256 * 1024 * 1024;

struct Check
{
    qint64 size = -1;
    QByteArray sha256;
};

// "size N" and "sha256 HEX", a line each, as controls/module.cmake writes them.
std::optional<Check> readCheck(const QString &path)
{
    const auto text = readBounded(path, 4096);
    if (!text)
        return std::nullopt;
    Check check;
    for (const QByteArray &line : text->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 2)
            continue;
        if (fields[0] == "size") {
            bool ok = false;
            check.size = fields[1].toLongLong(&ok);
            if (!ok)
                check.size = -1;
        } else if (fields[0] == "sha256") {
            check.sha256 = QByteArray::fromHex(fields[1]);
        }
    }
    if (check.size < 0 || check.size > largestModule || check.sha256.size() != 32)
        return std::nullopt;
    return check;
}

#if __SIZEOF_POINTER__ == 8
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
using Shdr = Elf64_Shdr;
constexpr unsigned char elfClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
using Shdr = Elf32_Shdr;
constexpr unsigned char elfClass = ELFCLASS32;
#endif

constexpr unsigned char elfData =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;

#if defined(__x86_64__)
constexpr int elfMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int elfMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int elfMachine = EM_386;
#elif defined(__arm__)
constexpr int elfMachine = EM_ARM;
#else
constexpr int elfMachine = -1; // not checked here; the dynamic loader still is
#endif

// Whether [offset, offset + count * size) lies within a file of the given size.
bool within(quint64 offset, quint64 count, quint64 size, quint64 fileSize)
{
    if (count != 0 && size > fileSize / count)
        return false;
    return offset <= fileSize && count * size <= fileSize - offset;
}

template <typename Header> Header headerAt(const QByteArray &bytes, quint64 offset)
{
    Header header;
    std::memcpy(&header, bytes.constData() + offset, sizeof header);
    return header;
}

// A shared object for this machine whose tables, and all they point to in
// the file, lie within the file: the dynamic loader maps what they say, and
// a mapping past the file's end faults at its first use.
bool isWholeSharedObject(const QByteArray &bytes)
{
    const quint64 size = quint64(bytes.size());
    if (size < sizeof(Ehdr))
        return false;
    const auto elf = headerAt<Ehdr>(bytes, 0);
    if (std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_ident[EI_CLASS] != elfClass ||
        elf.e_ident[EI_DATA] != elfData || elf.e_type != ET_DYN ||
        (elfMachine >= 0 && elf.e_machine != elfMachine))
        return false;
    if (elf.e_phentsize != sizeof(Phdr) || elf.e_phnum == 0 ||
        !within(elf.e_phoff, elf.e_phnum, sizeof(Phdr), size))
        return false;
    for (quint64 i = 0; i < elf.e_phnum; ++i) {
        const auto segment = headerAt<Phdr>(bytes, elf.e_phoff + i * sizeof(Phdr));
        if (!within(segment.p_offset, 1, segment.p_filesz, size))
            return false;
    }
    if (elf.e_shnum != 0) {
        if (elf.e_shentsize != sizeof(Shdr) ||
            !within(elf.e_shoff, elf.e_shnum, sizeof(Shdr), size))
            return false;
        for (quint64 i = 0; i < elf.e_shnum; ++i) {
            const auto section = headerAt<Shdr>(bytes, elf.e_shoff + i * sizeof(Shdr));
            if (section.sh_type != SHT_NOBITS &&
                !within(section.sh_offset, 1, section.sh_size, size))
                return false;
        }
    }
    return true;
}

} // namespace

QString moduleFileFault(const QString &module)
{
    const QFileInfo file(module);
    if (!file.exists())
        return tr("le fichier est introuvable");
    if (!file.isFile())
        return tr("ce n'est pas un fichier");
    const auto check = readCheck(moduleCheckFile(module));
    if (!check)
        return tr("son fichier de contrôle %1 manque ou est illisible")
            .arg(QFileInfo(moduleCheckFile(module)).fileName());
    // A regular file's size is known before reading it.
    if (file.size() != check->size)
        return tr("il fait %1 octets au lieu de %2 : il est tronqué ou abîmé")
            .arg(file.size())
            .arg(check->size);
    const auto bytes = readBounded(module, check->size);
    if (!bytes || bytes->size() != check->size)
        return tr("il ne se lit pas");
    if (QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256) != check->sha256)
        return tr("son contenu ne correspond pas à sa somme de contrôle : il est altéré");
    if (!isWholeSharedObject(*bytes))
        return tr("ce n'est pas une bibliothèque entière pour cette machine");
    return {};
}

ModuleUntyped moduledetail::resolve(const QString &module, const ModuleInterface &interface,
                                    const char *entry, QString &error)
{
    error = moduleFileFault(module);
    if (!error.isEmpty())
        return nullptr;
    QLibrary library(module);
    if (!library.load()) {
        error = tr("le chargeur de bibliothèques le refuse (%1)").arg(library.errorString());
        return nullptr;
    }
    const auto describe = reinterpret_cast<DescribeModule *>(library.resolve(describeModuleSymbol));
    const ModuleDescription *description = describe ? describe() : nullptr;
    if (!description) {
        error = tr("il ne se décrit pas : ce n'est pas un module de Velisk");
        return nullptr;
    }
    if (description->magic != moduleMagic || description->layout != moduleLayout) {
        error = tr("sa description est d'un format inconnu : il vient d'une autre version de "
                   "Velisk");
        return nullptr;
    }
    if (!description->interface || std::strcmp(description->interface, interface.name) != 0) {
        error = tr("c'est le module « %1 », non « %2 »")
                    .arg(QString::fromUtf8(description->interface ? description->interface : ""),
                         QString::fromUtf8(interface.name));
        return nullptr;
    }
    if (description->version != interface.version) {
        error = tr("il est de la version %1 de « %2 », ce Velisk attend la version %3")
                    .arg(description->version)
                    .arg(QString::fromUtf8(interface.name))
                    .arg(interface.version);
        return nullptr;
    }
    for (std::uint32_t i = 0; i < description->entryCount; ++i) {
        const ModuleEntry &candidate = description->entries[i];
        if (candidate.name && std::strcmp(candidate.name, entry) == 0 && candidate.function)
            return candidate.function;
    }
    error = tr("il n'a pas le point d'entrée « %1 »").arg(QString::fromUtf8(entry));
    return nullptr;
}
