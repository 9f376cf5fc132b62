/*
 * Turns a game configuration into binary and JSON form and back, and judges whether its values can
 * be used. Reading JSON starts from default values and goes key by key: an absent or null key
 * keeps the default, a value of the wrong kind throws std::runtime_error. Reading does not judge
 * whether the values make sense; Problem does that as a separate step, so a configuration can be
 * read without error and still be refused. Equality compares the output of ToJson, so a new field
 * has to be added there as well as to Serialize and FromJson.
 */
#include "core/GameConfig.h"

#include <limits>
#include <stdexcept>

namespace Marrowick {

namespace {

// The level row in the binary form (LevelInfoParams itself is a plain record of the levels code).
struct SerialLevel {
    static constexpr std::string_view SerialTypeName = "LevelInfoParams";
    LevelInfoParams row;
    // The archive gets bare values without names, so their order is the format and serves both
    // reading and writing.
    void Serialize(engine::BinaryArchive& ar) { ar(row.ItemName, row.Prefab, row.Cinematic, row.Prefix); }
};

using Json = nlohmann::json;

[[noreturn]] void Wrong(const std::string& where, const char* want) {
    throw std::runtime_error("configuration: \"" + where + "\" is not " + want);
}

// Treats null like a missing key. The pointer leads into j, so it is valid only while j lives
// unchanged.
const Json* Find(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}
void Get(const Json& j, const char* key, std::string& out) {
    if (const Json* v = Find(j, key)) {
        if (!v->is_string()) Wrong(key, "a text");
        out = v->get<std::string>();
    }
}
void Get(const Json& j, const char* key, int& out) {
    if (const Json* v = Find(j, key)) {
        // A number written as 5.0 is held as floating point and is refused, though its value is
        // whole.
        if (!v->is_number_integer()) Wrong(key, "an integer");
        // The library keeps non-negative parsed integers as unsigned, so each kind is compared in
        // its own type. 3000000000 takes the unsigned test, exceeds 2147483647 and throws instead
        // of wrapping to a negative int.
        if (v->is_number_unsigned() ? v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                    : (v->get<int64_t>() < std::numeric_limits<int>::min() ||
                                       v->get<int64_t>() > std::numeric_limits<int>::max()))
            Wrong(key, "within int");
        out = v->get<int>();
    }
}
void Get(const Json& j, const char* key, bool& out) {
    if (const Json* v = Find(j, key)) {
        if (!v->is_boolean()) Wrong(key, "true or false");
        out = v->get<bool>();
    }
}
void Get(const Json& j, const char* key, std::vector<std::string>& out) {
    if (const Json* v = Find(j, key)) {
        if (!v->is_array()) Wrong(key, "a list");
        // A list that is present replaces the default, so [] empties it, while a missing key keeps
        // it.
        out.clear();
        for (const Json& e : *v) {
            if (!e.is_string()) Wrong(key, "a list of texts");
            out.push_back(e.get<std::string>());
        }
    }
}
const Json* Object(const Json& j, const char* key) {
    const Json* v = Find(j, key);
    if (v && !v->is_object()) Wrong(key, "an object");
    return v;
}
// Builds each element with read, which is handed only objects and so can look up keys at once. A
// single bad element throws, and the whole configuration is given up with it.
template <class T, class Read>
void GetList(const Json& j, const char* key, std::vector<T>& out, Read read) {
    if (const Json* v = Find(j, key)) {
        if (!v->is_array()) Wrong(key, "a list");
        out.clear();
        for (const Json& e : *v) {
            if (!e.is_object()) Wrong(key, "a list of objects");
            out.push_back(read(e));
        }
    }
}

OtherBundleInfo ReadOther(const Json& j) {
    OtherBundleInfo o;
    Get(j, "URL", o.URL);
    Get(j, "bundleVersion", o.bundleVersion);
    return o;
}

}  // namespace

void GameConfig::Serialize(engine::BinaryArchive& ar) {
    // The rows travel in wrappers that can serialize themselves: copied in before writing, moved
    // out after reading.
    std::vector<SerialLevel> levels;
    if (!ar.IsReading())
        for (const auto& l : LevelsInfo) levels.push_back({l});
    // Both directions run this one list, so inserting or moving an entry changes the binary
    // layout, and data written earlier no longer fits.
    ar(cfgId, adsFrequencyDef, bundleConfig, catalogs, debugCode, MaxHearts, BonusHeartTime, AdsLevel, ExtraDrawSeconds,
       InvitedReward, TutorialReward, ExtraHeartsReward, FirstBoosterLevel, SecondBoosterLevel, levels,
       showCrossPromote, discordLink);
    if (ar.IsReading()) {
        LevelsInfo.clear();
        for (auto& l : levels) LevelsInfo.push_back(std::move(l.row));
    }
}

GameConfig GameConfig::FromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("configuration: not a JSON object");
    GameConfig c;
    Get(j, "cfgId", c.cfgId);
    if (const Json* a = Object(j, "adsFrequencyDef")) {
        auto& d = c.adsFrequencyDef;
        Get(*a, "DelayLoadBanner", d.DelayLoadBanner);
        Get(*a, "DelayLoadRV", d.DelayLoadRV);
        Get(*a, "DelayLoadInt", d.DelayLoadInt);
        Get(*a, "Interstitial", d.Interstitial);
        Get(*a, "RetryTime", d.RetryTime);
        Get(*a, "WaitingTime", d.WaitingTime);
        Get(*a, "NumOfRetry", d.NumOfRetry);
    }
    if (const Json* b = Object(j, "bundleConfig")) {
        auto& bc = c.bundleConfig;
        Get(*b, "assetsNames", bc.assetsNames);
        GetList(*b, "bundleInfos", bc.bundleInfos, [](const Json& e) {
            BundleInfo i;
            Get(e, "levelURL", i.levelURL);
            Get(e, "sceneURL", i.sceneURL);
            Get(e, "textureURL", i.textureURL);
            Get(e, "bundleVersion", i.bundleVersion);
            return i;
        });
        // Replaces modelInfo whole: a "URL" missing here takes the default of a new
        // OtherBundleInfo, not a value set before.
        if (const Json* m = Object(*b, "modelInfo")) bc.modelInfo = ReadOther(*m);
        GetList(*b, "fakeDrawings", bc.fakeDrawings, ReadOther);
    }
    Get(j, "catalogs", c.catalogs);
    Get(j, "debugCode", c.debugCode);
    Get(j, "MaxHearts", c.MaxHearts);
    Get(j, "BonusHeartTime", c.BonusHeartTime);
    Get(j, "AdsLevel", c.AdsLevel);
    Get(j, "ExtraDrawSeconds", c.ExtraDrawSeconds);
    Get(j, "InvitedReward", c.InvitedReward);
    Get(j, "TutorialReward", c.TutorialReward);
    Get(j, "ExtraHeartsReward", c.ExtraHeartsReward);
    Get(j, "FirstBoosterLevel", c.FirstBoosterLevel);
    Get(j, "SecondBoosterLevel", c.SecondBoosterLevel);
    // A row without ItemName is accepted here; Problem refuses it if the name stays empty.
    GetList(j, "LevelsInfo", c.LevelsInfo, [](const Json& e) {
        LevelInfoParams l;
        Get(e, "ItemName", l.ItemName);
        Get(e, "Prefab", l.Prefab);
        Get(e, "Cinematic", l.Cinematic);
        Get(e, "Prefix", l.Prefix);
        return l;
    });
    Get(j, "showCrossPromote", c.showCrossPromote);
    Get(j, "discordLink", c.discordLink);
    return c;
}

GameConfig GameConfig::FromJsonText(std::string_view text) {
    // The last argument turns off the parser's exceptions; broken text comes back as a discarded
    // value and is reported with the same std::runtime_error as a value of the wrong kind.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("configuration: not JSON");
    return FromJson(j);
}

nlohmann::ordered_json GameConfig::ToJson() const {
    using OJ = nlohmann::ordered_json;
    auto other = [](const OtherBundleInfo& o) { return OJ{{"URL", o.URL}, {"bundleVersion", o.bundleVersion}}; };
    // Made as arrays from the start, because an empty list would otherwise be written as null
    // instead of [].
    OJ infos = OJ::array(), fakes = OJ::array(), levels = OJ::array();
    for (const auto& i : bundleConfig.bundleInfos)
        infos.push_back({{"levelURL", i.levelURL},
                         {"sceneURL", i.sceneURL},
                         {"textureURL", i.textureURL},
                         {"bundleVersion", i.bundleVersion}});
    for (const auto& f : bundleConfig.fakeDrawings) fakes.push_back(other(f));
    for (const auto& l : LevelsInfo)
        levels.push_back(
            {{"ItemName", l.ItemName}, {"Prefab", l.Prefab}, {"Cinematic", l.Cinematic}, {"Prefix", l.Prefix}});
    const auto& a = adsFrequencyDef;
    OJ j;
    j["cfgId"] = cfgId;
    j["adsFrequencyDef"] = {{"DelayLoadBanner", a.DelayLoadBanner},
                            {"DelayLoadRV", a.DelayLoadRV},
                            {"DelayLoadInt", a.DelayLoadInt},
                            {"Interstitial", a.Interstitial},
                            {"RetryTime", a.RetryTime},
                            {"WaitingTime", a.WaitingTime},
                            {"NumOfRetry", a.NumOfRetry}};
    j["bundleConfig"] = {{"assetsNames", bundleConfig.assetsNames},
                         {"bundleInfos", infos},
                         {"modelInfo", other(bundleConfig.modelInfo)},
                         {"fakeDrawings", fakes}};
    j["catalogs"] = catalogs;
    j["debugCode"] = debugCode;
    j["MaxHearts"] = MaxHearts;
    j["BonusHeartTime"] = BonusHeartTime;
    j["AdsLevel"] = AdsLevel;
    j["ExtraDrawSeconds"] = ExtraDrawSeconds;
    j["InvitedReward"] = InvitedReward;
    j["TutorialReward"] = TutorialReward;
    j["ExtraHeartsReward"] = ExtraHeartsReward;
    j["FirstBoosterLevel"] = FirstBoosterLevel;
    j["SecondBoosterLevel"] = SecondBoosterLevel;
    j["LevelsInfo"] = levels;
    j["showCrossPromote"] = showCrossPromote;
    j["discordLink"] = discordLink;
    return j;
}

// Gives the first problem found, or an empty text when there is none.
std::string GameConfig::Problem() const {
    if (LevelsInfo.empty()) return "the level table is empty";
    // Levels are counted from 1 in the message, so an empty item at index 0 reads "level 1 has no
    // item".
    for (size_t i = 0; i < LevelsInfo.size(); ++i)
        if (LevelsInfo[i].ItemName.empty()) return "level " + std::to_string(i + 1) + " has no item";
    if (catalogs.empty()) return "the catalogue is empty";
    if (MaxHearts < 1) return "MaxHearts is below 1";
    if (BonusHeartTime < 1) return "BonusHeartTime is below 1";
    // Zero is allowed here, unlike for the two values above, which must be at least 1.
    for (int v : {AdsLevel, ExtraDrawSeconds, InvitedReward, TutorialReward, ExtraHeartsReward, FirstBoosterLevel,
                  SecondBoosterLevel})
        if (v < 0) return "a tunable is negative";
    if (bundleConfig.assetsNames.size() != bundleConfig.bundleInfos.size())
        return "the bundle names and bundle addresses differ in number";
    for (const auto& b : bundleConfig.bundleInfos)
        if (b.bundleVersion < 0) return "a bundle version is negative";
    return {};
}

// Both sides list their keys in the same fixed order, so the comparison sees only differences in
// values.
bool GameConfig::operator==(const GameConfig& o) const { return ToJson() == o.ToJson(); }

}  // namespace Marrowick
