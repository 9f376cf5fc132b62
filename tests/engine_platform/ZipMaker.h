/*
 * Writes name and content pairs into a zip on disk and can read the result back as bytes for tests
 * that need it in memory. Libzip failures are thrown as exceptions, so a test never continues with
 * a half-made archive.
 */
#pragma once
// Builds small zip archives for bundle tests.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

#include "engine/platform/BinaryArchive.h"

namespace testzip {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline void Write(const std::filesystem::path& path, const Entries& entries, bool store = false) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : entries) {
        // The buffer is not copied, and the final 0 leaves its ownership with the caller. Libzip
        // reads it during zip_close, so the entries must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        const zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        if (i < 0) throw std::runtime_error("zip_file_add failed");
        if (store) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

inline std::vector<uint8_t> Bytes(const std::filesystem::path& tmpFile, const Entries& entries, bool store = false) {
    Write(tmpFile, entries, store);
    return engine::BinaryArchive::ReadBytes(tmpFile);
}

// A bundle holding a text asset "hello" and a template under a resultitem folder.
inline Entries SampleBundle(const std::string& name = "sample") {
    // The text asset gives a separate path, while the template has none and is stored under its
    // own asset name.
    return {
        {"manifest.json", R"({"name":")" + name + R"(","assets":[
            {"name":"hello","type":"text","path":"texts/hello.txt"},
            {"name":"levels/resultitem/apple.prefab","type":"template"}]})"},
        {"texts/hello.txt", "Hello, bundle"},
        {"levels/resultitem/apple.prefab", R"({"object":"apple"})"},
    };
}

}  // namespace testzip
