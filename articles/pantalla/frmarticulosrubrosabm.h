#pragma once
// "ABM Rubros De Artículos": the name and the active flag of one category.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmArticulosRubrosABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosRubrosABM(QWidget *owner = nullptr);

    QLineEdit *DBEdtCodigo;
    QLineEdit *DBEdtNombre;
    QCheckBox *DBChkBxActivo;
    int CodRubro = -1;
    QString NombreOriginal;
    bool ActivoOriginal = true;

    // False when the category does not exist.
    bool Cargar(int codRubro);

protected:
    bool Validar() override;
};

// 0 without showing anything for an empty or unknown code.
TModalResult EditarRubro(const QString &codRubro);
