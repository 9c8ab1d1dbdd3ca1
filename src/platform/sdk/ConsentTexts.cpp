#include "platform/sdk/ConsentTexts.hpp"

#include <pugixml.hpp>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace platform::sdk {

std::vector<std::string> LoadConsentTexts(const std::string& languageCode) {
  std::optional<std::string> text = Resources::LoadText("GdprLocalizations/" + languageCode);
  if (!text) text = Resources::LoadText("GdprLocalizations/en");
  std::vector<std::string> entries;
  if (!text) return entries;
  pugi::xml_document document;
  if (!document.load_buffer(text->data(), text->size())) {
    Log::Warning("the consent texts of " + languageCode + " cannot be read");
    return entries;
  }
  for (pugi::xml_node child : document.first_child().children()) {
    if (child.type() == pugi::node_element) entries.emplace_back(child.child_value());
  }
  return entries;
}

std::string ConsentText(const std::vector<std::string>& texts, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? texts[static_cast<std::size_t>(index)]
                                                                       : std::string();
}

}  // namespace platform::sdk
