// Loading and verification of .tflite model bytes.
#include "runtime.h"

#include "model_subset_generated.h"

#include <cstdint>
#include <cstring>

namespace mwtflite {

namespace {
constexpr uint32_t kSchemaVersion = 3;
constexpr uintptr_t kDataAlignment = 16;  // what Buffer.data is aligned to inside the file
}  // namespace

std::shared_ptr<ModelData> LoadModel(const void* data, size_t size, bool copy, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "model data is empty";
        return nullptr;
    }
    auto md = std::make_shared<ModelData>();
    const bool aligned = reinterpret_cast<uintptr_t>(data) % kDataAlignment == 0;
    if (copy || !aligned) {
        // operator new aligns to 16 on the platforms we build for; tensor data
        // keeps the alignment the file gave it relative to its start.
        md->owned.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        md->base = md->owned.data();
    } else {
        md->base = static_cast<const uint8_t*>(data);
    }
    md->size = size;

    flatbuffers::Verifier verifier(md->base, md->size);
    if (!VerifyModelBuffer(verifier)) {
        error = "model data is not a valid TensorFlow Lite model (verification failed)";
        return nullptr;
    }
    md->root = GetModel(md->base);
    if (md->root->version() != kSchemaVersion) {
        error = "model has schema version " + std::to_string(md->root->version()) + ", expected " +
                std::to_string(kSchemaVersion);
        return nullptr;
    }
    if (md->root->subgraphs() == nullptr || md->root->subgraphs()->size() == 0) {
        error = "model has no subgraph";
        return nullptr;
    }
    return md;
}

}  // namespace mwtflite
