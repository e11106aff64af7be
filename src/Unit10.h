/*
 * Declares the question window that leads to the result window.
 */
#pragma once

#include "Unit1.h"

// Question 10.
class TForm10 : public TForm1 {
public:
    static const Platform::TFormDef& Definition();
    void BitBtn3Click(Platform::TComponent& Sender) override;
};

extern TForm10* Form10;
