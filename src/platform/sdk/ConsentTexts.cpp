/*
 * Reads a language's consent texts from an XML resource into a list, where an entry's position is
 * its index, and looks entries up with a bounds check. English stands in only when the language's
 * resource cannot be loaded; one that is malformed or nested too deeply gives an empty list, and
 * each lookup then gives an empty string.
 */
#include "platform/sdk/ConsentTexts.hpp"

#include <algorithm>

#include <pugixml.hpp>

#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/Resources.hpp"

namespace platform::sdk {

std::vector<std::string> LoadConsentTexts(const std::string& languageCode) {
  std::optional<std::string> text =
      Resources::LoadText("GdprLocalizations/" + languageCode, kLanguageFileLimits.maxBytes);
  if (!text) text = Resources::LoadText("GdprLocalizations/en", kLanguageFileLimits.maxBytes);
  std::vector<std::string> entries;
  if (!text) return entries;
  pugi::xml_document document;
  if (!document.load_buffer(text->data(), text->size())) {
    Log::Warning("the consent texts of " + languageCode + " cannot be read");
    return entries;
  }
  // Only the container's children are read and nothing here recurses, but the file is held to
  // the same nesting limit as the game's own language files.
  struct Depth : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node&) override {
      // The walker counts the document's top nodes as depth 0, so one is added to make them level
      // 1.
      deepest = std::max(deepest, depth() + 1);
      // Returning false stops the walk at the first node beyond the limit, and the check after it
      // sees the recorded depth.
      return deepest <= kLanguageFileLimits.maxDepth;
    }
    int deepest = 0;
  } depth;
  document.traverse(depth);
  if (depth.deepest > kLanguageFileLimits.maxDepth) {
    Log::Warning("the consent texts of " + languageCode + " are nested deeper than the limit of " +
                 std::to_string(kLanguageFileLimits.maxDepth) + " elements");
    return entries;
  }
  for (pugi::xml_node child : document.first_child().children()) {
    // Comments are skipped so they do not shift the indexes; an element without text still takes
    // its place as an empty string.
    if (child.type() == pugi::node_element) entries.emplace_back(child.child_value());
  }
  return entries;
}

std::string ConsentText(const std::vector<std::string>& texts, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? texts[static_cast<std::size_t>(index)]
                                                                      : std::string();
}

}  // namespace platform::sdk
