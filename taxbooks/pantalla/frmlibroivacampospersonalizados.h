#pragma once
// "Libro de IVA - Campos Personalizados" and its three screens of own codes.

#include "foundation/mensajes.h"
#include "platform/datagridfwd.h"
#include "taxbooks/codigospropioslibroiva.h"

#include <QDialog>

class QPushButton;

// One screen of own codes over the temporary copy of the entity's rows.
class TFrmLibroIVACodigosCustom : public QDialog
{
    Q_OBJECT
public:
    TFrmLibroIVACodigosCustom(TCodigosLIVA tabla, QWidget *owner = nullptr);

    const TCodigosLIVA Tabla;
    bool Modifico = false;
    platform::Query *MyQTmp;
    platform::DataGrid *DBGrid;
    QPushButton *BtnSalir;

    // Fills the entity's rows when it has none and opens the copy.
    void Abrir();
    // "&Salir": asks before leaving with unsaved codes; Yes copies them back.
    void Salir();
};

class TFrmLibroIVACustomFieldsPpal : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLibroIVACustomFieldsPpal(QWidget *owner = nullptr);

    QPushButton *BtnTipoDoc;
    QPushButton *BtnCondIVA;
    QPushButton *BtnTipoComp;
    QPushButton *BtnSalir;
};

void MostrarLibroIVACamposPersonalizados();
void MostrarLibroIVATiposCustom();
void MostrarLibroIvaCodCondIVACustom();
void MostrarLibroIvaTiposDocCustom();
