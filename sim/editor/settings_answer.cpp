#include "sim/editor/settings_answer.h"

#include <utility>

#include "sim/base/utf8_path.h"
#include "sim/editor/base64.h"
#include "sim/editor/editor_settings.h"
#include "sim/editor/editor_words.h"
#include "sim/editor/page_facts.h"
#include "sim/editor/settings_document.h"

namespace {

using json = nlohmann::json;

const char* KindName(SettingKind kind) {
  switch (kind) {
    case SettingKind::kSwitch: return "switch";
    case SettingKind::kNumber: return "number";
    case SettingKind::kColour: return "colour";
  }
  return "";
}

}  // namespace

// The check in every answer: its problems, each with the key the page shows it beside ("" for
// none), their counts, and the widgets its layout warnings concern, named as the preview's boxes
// are ("flagged").
json CheckJson(const SettingsCheck& check) {
  json problems = json::array();
  for (const CheckProblem& problem : check.problems) {
    problems.push_back(
        {{"text", problem.text},
         {"warning", problem.warning},
         {"key", problem.section.empty() ? "" : problem.section + "." + problem.key}});
  }
  return {{"problems", std::move(problems)},
          {"errors", check.errors},
          {"warnings", check.warnings},
          {"flagged", check.flagged}};
}

json PlacesJson(const std::string& text) {
  json places = json::object();
  for (const SettingText& key : EditorKeys()) {
    const ValuePlace place = PlaceOf(text, key.section, key.key);
    places[key.section + "." + key.key] = {{"at", place.at},
                                           {"length", place.length},
                                           {"before", place.before},
                                           {"after", place.after},
                                           {"newSection", place.newSection}};
  }
  return places;
}

json SettingsAnswer(EditorSession& session, json pack, const std::string& intro) {
  json settings = json::array();
  for (const EditorSetting& setting : EditorSettings()) {
    settings.push_back(
        {{"section", setting.section}, {"key", setting.key}, {"kind", KindName(setting.kind)}});
  }
  const LoadedSettings& loaded = session.Loaded();
  json body = CheckJson(session.Check(loaded.text));
  body["file"] = Utf8Of(session.SettingsPath());
  body["folder"] = session.Folder();
  body["existed"] = loaded.existed;
  body["revision"] = loaded.revision;
  body["settings"] = std::move(settings);
  body["words"] = SettingWordsJson();
  body["presets"] = PresetsJson();
  body["page"] = PageFactsJson();
  body["values"] = ShownValuesOf(loaded);
  // The file's bytes and where each value goes in them: the page makes the edited file itself
  // when the editor no longer answers.
  body["base64"] = Base64(loaded.text);
  body["places"] = PlacesJson(loaded.text);
  body["message"] = intro;
  body["pack"] = std::move(pack);
  return body;
}
