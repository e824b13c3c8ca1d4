#pragma once
// "Rubros": the category-range dialog through which reports and browsers ask for a set of
// categories ("1-10,5,7-2000"), limited to the user's permitted categories.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

namespace platform {
class Query;
}

// The categories a user chose, checked against the permitted ones (permission 25).
enum class TResultadoRubros { Aceptados, Vacios, NoPermitidos, ErrorPermiso };
// With `tienePermiso25` the chosen text must lie within `permitidos`; malformed texts on either
// side refuse. Without it any non-empty text is accepted.
TResultadoRubros ValidarRubrosElegidos(
    const QString &elegidos, bool tienePermiso25, const QString &permitidos);
// True for texts fit to be spliced into IN (...): digits and commas only, no empty item.
bool EsListaDeCodigos(const QString &lista);

class TFrmRubrosArticulos : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmRubrosArticulos(QWidget *owner = nullptr);

    QString RubrosStrLcl;
    QLineEdit *EdtRubros;
    QComboBox *CboConjuntos;
    QPushButton *BtnRubros;
    platform::Query *MyQConjuntos;

    void Abrir();
    // Appends (or puts in place of the full range) the categories of the set of that row.
    void ElegirConjunto(int fila);
    void ElegirRubros();

protected:
    bool Validar() override;
};

// On OK `lista` holds the categories as a plain comma list and `texto` as typed (with ranges);
// both are empty otherwise.
TModalResult SeleccionarRubros(QString &lista, QString &texto);
