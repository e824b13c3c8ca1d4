#pragma once
// "Comisiones Empresa" and "Descuentos Empresa": a company's percentage per lettered type, with
// the change history kept by the data module.

#include "companies/porcentajesempresa.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QComboBox;
class QLineEdit;

class TFrmEmpresaPorcentajes : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmEmpresaPorcentajes(QWidget *owner, TPorcentajesEmpresa clase, const TREmpresa &e);

    const TPorcentajesEmpresa Clase;
    TREmpresa E;
    platform::Query *MyQEmpresaPorc;
    platform::DataGrid *Grilla;
    QComboBox *CboTipo;
    QLineEdit *EdPorcentaje;

    void Abrir();
    // The type's current percentage into the box.
    void TipoElegido();
    // Leaving the box: stores the change for the type in the selector.
    void SalirPorcentaje();

protected:
    // "&Grabar [F2]" stores what the box still holds before closing.
    bool Validar() override;
};

class TFrmEmpresaComisiones : public TFrmEmpresaPorcentajes
{
    Q_OBJECT
public:
    TFrmEmpresaComisiones(QWidget *owner, const TREmpresa &e)
        : TFrmEmpresaPorcentajes(owner, TPorcentajesEmpresa::Comisiones, e)
    { }
};

class TFrmEmpresaDescuentos : public TFrmEmpresaPorcentajes
{
    Q_OBJECT
public:
    TFrmEmpresaDescuentos(QWidget *owner, const TREmpresa &e)
        : TFrmEmpresaPorcentajes(owner, TPorcentajesEmpresa::Descuentos, e)
    { }
};

// Nothing for a record with id 0.
void MostrarComisionesEmpresa(const TREmpresa &e);
void MostrarDescuentosEmpresa(const TREmpresa &e);
