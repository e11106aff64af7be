/*
 * A TForm1 with its own definition and its own step on to Form7.
 */
#pragma once

#include "Unit1.h"

// Question 5.
class TForm6 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm6* Form6;
