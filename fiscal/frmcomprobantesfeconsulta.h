#pragma once
// "Consulta Comprobantes Electrónicos Autorizados": asks the agency's domestic service for every
// number of a range at one point of sale and type and lists what it holds for each (24 columns
// in a work table that lives in memory while the form is open), exports the grid to a
// spreadsheet and saves each answer as an .xml file in a folder the user chooses.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

class TFrmComprobantesFEConsulta : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmComprobantesFEConsulta(QWidget *owner = nullptr);
    ~TFrmComprobantesFEConsulta() override;

    platform::Query *MyQPtosVta;
    platform::Query *MyQTipos;
    platform::Query *MyQTabla;
    QComboBox *CmbPtoVta;
    QComboBox *CmbTipo;
    QSpinBox *SpnInicial;
    QSpinBox *SpnFinal;
    QCheckBox *ChkGuardarXML;
    QPushButton *BtnConsultar;
    QPushButton *BtnExportar;
    QPushButton *BtnProximoNro;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdComprobantes;
    QLabel *LblSinResultados;

    // Creates the work table and opens the pickers; false when the table cannot be made.
    bool Abrir();
    // The button "Consultar" with the selected point of sale and type.
    void ConsultarComprobantesAutorizados();
    void ExportarExcel();
    void ConsultarProximoNro();
    const QString &NombreTabla() const { return m_tabla; }

private:
    void ActualizarFinal(bool menosUno);
    QString m_tabla;
};

TModalResult MostrarComprobantesFEConsulta();
