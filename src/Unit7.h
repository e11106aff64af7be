/*
 * A TForm1 with its own definition and its own step on to Form8.
 */
#pragma once

#include "Unit1.h"

// Question 7.
class TForm7 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm7* Form7;
