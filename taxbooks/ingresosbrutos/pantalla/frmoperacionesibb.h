#pragma once
// The City's (AGIP) and the multilateral (SIFERE) gross-income screens of the "Impuestos" menu:
// one month of withholdings and perceptions, made or suffered, listed in a grid, printed,
// exported to a spreadsheet and written as the agency's text file.

#include "taxbooks/ingresosbrutos/operacionesibb.h"
#include "taxbooks/ingresosbrutos/pantalla/pantallaibb.h"

#include <array>

class QCheckBox;

class TFrmOperacionesIBB : public TFrmPeriodoIBB
{
    Q_OBJECT
public:
    // The two kinds of the "Tipo de Operación :" combo, in its order.
    TFrmOperacionesIBB(QWidget *owner, const QString &caption, std::array<TArchivoIBB, 2> tipos,
        const QStringList &leyendas);

    const std::array<TArchivoIBB, 2> Tipos;
    platform::Query *const MyQOperaciones;
    QComboBox *CboBxTOper;
    QPushButton *BtnConsultar;
    // The City's screens: shown to the supervisor only, it shows the query's SQL before it runs.
    QCheckBox *ChkDebug = nullptr;
    QLabel *LblEstado; // the status bar, or the total
    QPushButton *BtGeneraTxt;
    QPushButton *BtnReporte;
    QPushButton *BtnExcel;

    TArchivoIBB Consultado() const { return m_tipo; }
    // "Consultar": the chosen month's rows; false when none (with the message) or on a failure.
    bool Consultar();
    // The save dialog and the file; true when it was written.
    bool GenerarArchivo();
    void Reporte();
    bool ExportarExcel();

private:
    bool esSifere() const;
    void habilitar(bool hay);
    QString mesAnio(const QString &separador) const;

    TArchivoIBB m_tipo;
    int m_anio = 0;
    int m_mes = 0;
};

class TFrmAGIPIBBPercRet_Practicadas : public TFrmOperacionesIBB
{
    Q_OBJECT
public:
    explicit TFrmAGIPIBBPercRet_Practicadas(QWidget *owner);
};

class TFrmAGIPIBBPercRet_Sufridas : public TFrmOperacionesIBB
{
    Q_OBJECT
public:
    explicit TFrmAGIPIBBPercRet_Sufridas(QWidget *owner);
};

class TFrmSifereWebIBBRetPerc_Sufridas : public TFrmOperacionesIBB
{
    Q_OBJECT
public:
    explicit TFrmSifereWebIBBRetPerc_Sufridas(QWidget *owner);
};

void MostrarAGIPPercRetPracticadas();
void MostrarAGIPPercRetSufridas();
void MostrarSifereRetPercSufridas();
