/*
 * A TForm1 with its own definition and its own step on to Form9.
 */
#pragma once

#include "Unit1.h"

// Question 8.
class TForm8 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm8* Form8;
