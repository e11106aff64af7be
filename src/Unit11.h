#pragma once

#include "Unit1.h"

// The result window: the verdict and an arrow over one of the four faces.
class TForm11 : public TForm1 {
public:
    Platform::TLabel* Label5 = nullptr;
    Platform::TLabel* Label6 = nullptr;
    Platform::TLabel* Label7 = nullptr;
    Platform::TLabel* Label8 = nullptr;
    Platform::TImage* Image3 = nullptr;
    Platform::TImage* Image4 = nullptr;
    Platform::TImage* Image5 = nullptr;
    Platform::TImage* Image6 = nullptr;

    static const Platform::TFormDef& Definition();

    // Shows the verdict and the marker of the band that holds the score.
    void FormShow(Platform::TComponent& Sender);

protected:
    Platform::TNotifyEvent MethodAddress(std::string_view Name) override;
    void BindControls() override;
};

extern TForm11* Form11;
