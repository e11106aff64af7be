/*
 * A TForm1 with its own definition and its own step on to Form5.
 */
#pragma once

#include "Unit1.h"

// Question 3.
class TForm4 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm4* Form4;
