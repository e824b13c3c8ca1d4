#pragma once
// The model chart of accounts offered for an empty chart: 211 accounts whose codes have 7 digits
// in five levels of 1, 1, 1, 2 and 2 digits (the format "1.1.1/00/00"), parents before their
// sub-accounts.

#include <array>

struct TCuentaModelo
{
    const char *Codigo;
    int Nivel;
    const char8_t *Descripcion; // UTF-8
};

const std::array<TCuentaModelo, 211> &PlanCuentasModelo();

// The structure the model's codes follow: levels, their lengths and the display mask.
constexpr int NivelesPlanModelo = 5;
constexpr int LargosNivelPlanModelo[NivelesPlanModelo] = { 1, 1, 1, 2, 2 };
constexpr const char *MaskPlanModelo = "#.#.#/##/##";
