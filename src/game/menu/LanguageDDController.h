#pragma once
// The language dropdown: five entries (English to Spanish; French is offered only by the
// buttons), saved under the same "Language" key as the buttons.
#include "engine/core/Component.h"

class Dropdown;

class LanguageDDController : public Component {
  public:
    enum class Language { English = 0, Chinese = 1, Japanese = 2, Korean = 3, Spanish = 4 };
    static constexpr int kLanguages = 5;

    Dropdown* dropDown = nullptr;
    int selectLanage = 0;  // the saved language index read at start

    // Listens to the dropdown and shows the saved language in it, which applies it when it is
    // not the entry already shown. A saved language the dropdown has no entry for (French) is
    // left alone rather than replaced by the nearest entry.
    void Start() override;

    // Applies the dropdown's value when it is 0..4; no sound.
    void setlangauge(Dropdown& change);
};
