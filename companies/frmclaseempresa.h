#pragma once
// "Clase de Empresa": choose one company class among those the set offers.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"

class QListView;

class TFrmClaseEmpresa : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmClaseEmpresa(QWidget *owner = nullptr);

    QListView *DBLkpLBoxClaseEmpresa;

    // The class of the current row; the zero character when none.
    QChar ClaseActual() const;
};

// Offers the classes CargarClasesEmpresaSistema gives for the set; on OK the set becomes the one
// class chosen.
TModalResult SeleccionarClaseEmpresa(SetOfClasesEmpresas &clases);
