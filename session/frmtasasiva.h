#pragma once
// "Tasas de I.V.A. de Sistema": the percentages of the current entity's VAT rates, one box per
// rate id 1 to 7. The rates are stored only when the form is accepted, all of them or none.

#include "foundation/frmdlgbase.h"

#include <array>

class QLabel;
class QLineEdit;

namespace platform {
class Query;
}

class TFrmTasasIVA : public TFrmDlgBase
{
    Q_OBJECT
public:
    static constexpr int CantidadTasas = 7;

    explicit TFrmTasasIVA(QWidget *owner = nullptr);
    ~TFrmTasasIVA() override;

    bool Modifico = false;
    platform::Query *MyQTasasIVA;
    // JvValTasa1 .. JvValTasa7, each with its label ("Tasa IVA n" and the rate's description).
    std::array<QLineEdit *, CantidadTasas> JvValTasa {};
    std::array<QLabel *, CantidadTasas> LblTasa {};

    // Opens the entity's rates and shows each in the box of its id.
    void Abrir(qint64 idEntidad);
    // Writes the value of every box that has a rate into that rate, in one unit of work.
    void Grabar();

protected:
    bool Validar() override;

private:
    QLineEdit *caja(quint64 idTasa) const;
};

// Opens the form on the current entity's rates.
void MostrarTasasIVA();
