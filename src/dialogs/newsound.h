/*
 * Declares the dialog that builds a sound tag from one chosen file, with an optional External
 * mark. txtSoundFile is the only field it hands to the base form through fileEdits.
 */
#pragma once
// The sound form: `<SOUND[ External] "file">`.
#include "dialogs/tagform.h"

class QCheckBox;

namespace qm {

inline constexpr int kSoundHelpContext = 180;

class TfrmNewSound : public TTagForm {
    Q_OBJECT
public:
    explicit TfrmNewSound(UiServices& ui, QWidget* parent = nullptr);

    void Preset(const TTagPreset& preset) override;
    std::string GetTag() const override;

    QLineEdit* txtSoundFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkExternal = nullptr;

protected:
    bool okRule() const override;
    std::vector<const QLineEdit*> fileEdits() const override { return {txtSoundFile}; }
};

}  // namespace qm
