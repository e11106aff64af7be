/*
 * A TForm1 with its own definition and its own step on to Form6.
 */
#pragma once

#include "Unit1.h"

// Question 4.
class TForm5 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm5* Form5;
