/*
 * A TForm1 with its own definition and its own step on to Form4.
 */
#pragma once

#include "Unit1.h"

// Question 2.
class TForm3 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm3* Form3;
