/*
 * A TForm1 with its own definition and its own step on to Form10.
 */
#pragma once

#include "Unit1.h"

// Question 9.
class TForm9 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm9* Form9;
