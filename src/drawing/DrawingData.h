#pragma once
// The pictures of finished drawings: in memory by item name and as "<item name>.img" PNG
// files in the persistent data folder.
#include <map>
#include <memory>
#include <string>

#include "core/Singletons.h"
#include "core/events/Channels.h"

namespace engine {
class Texture;
class Texture2D;
}  // namespace engine

namespace Marrowick {

class DrawingData : public Quillfen::Utilities::SingletonComponent<DrawingData> {
public:
    std::map<std::string, std::shared_ptr<engine::Texture2D>> drawings;
    BasicEvent* StorageException = nullptr;

    // Keeps a CPU copy of the picture (a render target is read back first).
    void AddDrawing(const std::string& itemName, engine::Texture* texture);
    void SaveLocalDrawing(const std::string& itemName, const engine::Texture2D& texture);
    std::shared_ptr<engine::Texture2D> GetTexture(const std::string& itemName);
    std::shared_ptr<engine::Texture2D> GetLocalDrawing(const std::string& itemName) const;
    bool ContainDrawingItem(const std::string& itemName) const { return drawings.count(itemName) > 0; }
};

}  // namespace Marrowick
