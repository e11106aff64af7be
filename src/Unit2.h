#pragma once

#include "platform/Forms.h"

#include <string_view>

// The about window: the program's name, its credits, its terms of use and a link to the
// web site it was made for.
class TAboutBox : public Platform::TForm {
public:
    static constexpr std::string_view WebSiteAddress = SMEKHOSKOP_WEBSITE;

    static const Platform::TFormDef& Definition();

    // Hands the web site to the desktop's browser, then closes the window whatever came of it.
    void BitBtn1Click(Platform::TComponent& Sender);
    void OKButtonClick(Platform::TComponent& Sender);

protected:
    Platform::TNotifyEvent MethodAddress(std::string_view Name) override;
};

extern TAboutBox* AboutBox;
