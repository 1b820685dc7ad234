/*
 * Declares the dialog that builds a video tag from a file and five option boxes; each checked box
 * adds its keyword before the quoted file, as the header comment shows. txtVideoFile is the only
 * field it hands to the base form through fileEdits.
 */
#pragma once
// The video form: `<VIDEO [External ][Play ][Repeat ][Menu ][Playbar ]"file">`.
#include "dialogs/tagform.h"

class QCheckBox;

namespace qm {

inline constexpr int kVideoHelpContext = 185;

class TfrmNewVideo : public TTagForm {
    Q_OBJECT
public:
    explicit TfrmNewVideo(UiServices& ui, QWidget* parent = nullptr);

    void Preset(const TTagPreset& preset) override;
    std::string GetTag() const override;

    QLineEdit* txtVideoFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkExternal = nullptr;
    QCheckBox* chkAutoPlay = nullptr;
    QCheckBox* chkRepeat = nullptr;
    QCheckBox* chkMenu = nullptr;
    QCheckBox* chkPlayBar = nullptr;

protected:
    bool okRule() const override;
    std::vector<const QLineEdit*> fileEdits() const override { return {txtVideoFile}; }
};

}  // namespace qm
