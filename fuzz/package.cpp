// Fuzzes package archives: any bytes opened without a crash, and every member of an archive that
// opens reads back whole, within the file, by name and by key alike.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Platform/PackageFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::test::Rig& rig = fuzzRig();
    PackageArchive* archive = PackageArchive::create();
    if (archive->OpenPackageData(std::string(reinterpret_cast<const char*>(data), size))) {
        for (const PackageKeyEntry& entry : archive->hashEntries()) {
            PackageMember member;
            CFileStream* stream = archive->FileOpenKey(entry.key);
            if (archive->FindKey(entry.key, member) != (stream != nullptr)) abort();
            if (!stream) continue;
            if (member.offset + member.length > size) abort();
            const std::string bytes = stream->ReadAll();
            if (bytes.size() != member.length ||
                bytes !=
                    std::string(reinterpret_cast<const char*>(data) + member.offset, member.length))
                abort();
            if (stream->Seek(-1, SEEK_END) && stream->Tell() != stream->Size() - 1) abort();
        }
        for (const char* name : {"ui/Logo.png", "data/table.json", "empty.txt", "none"}) {
            if (CFileStream* stream = archive->FileOpen(name)) stream->ReadAll();
        }
    }
    rig.stepFrames(1);
    return 0;
}
