#pragma once
// "Libro de I.V.A.": the class, period, listing date, format, points of sale, province, ordering,
// grouping, summaries and page numbering of a VAT book; "&Imprimir [F2]" previews it and
// "Exportar a Excel" writes it as a workbook. The dialog stays open for further books.

#include "taxbooks/librolivarpt.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;

class TFrmLibroIVASeteo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLibroIVASeteo(QWidget *owner = nullptr);

    TClaseLIva ClaseLIva = TClaseLIva::Ventas;
    QComboBox *CmbClase; // "Compra", "Venta", "Recibos"
    QComboBox *CmbMes;
    QComboBox *CmbAnio;
    QDateEdit *DtDesde;
    QDateEdit *DtHasta;
    QDateEdit *DtListado;
    QComboBox *CmbFormato;
    QPushButton *BtnFormato;
    QGroupBox *PnlPtosVta;
    QCheckBox *ChkTodosPtosVta;
    QListWidget *LstPtosVta;
    QCheckBox *ChkPorProvincia;
    QComboBox *CmbProvincia;
    QCheckBox *ChkTodasProvincias;
    QCheckBox *ChkResumenProvincias;
    QCheckBox *ChkResumen;
    QCheckBox *ChkOrdenTipo;
    QCheckBox *ChkAgrupar;
    QCheckBox *ChkCierreZ;
    QSpinBox *SpnProximaPagina;
    QCheckBox *ChkConsecutivo;
    QPushButton *BtnImprimir;
    QPushButton *BtnExcel;
    QPushButton *BtnCancelar;

    // Loads the choosers for the class; false (after the message) when there is no format.
    bool Abrir(TClaseLIva clase);
    void AplicarClase();
    void ElegirMes(int indice);
    // The year typed or chosen; a text that is not a year is refused with a message.
    void ElegirAnio(const QString &texto);
    // The options of one book for that province.
    TOpcionesLibroIVA Opciones(int codProv) const;
    // The list of the checked points of sale; empty: no filter.
    QList<int> PuntosDeVenta() const;
    void Imprimir();
    void ExportarExcel();

    // What runs each book: the preview and the export; tests replace them.
    std::function<void(const TOpcionesLibroIVA &)> AccionImprimir;
    std::function<void(const TOpcionesLibroIVA &)> AccionExcel;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void Ejecutar(const std::function<void(const TOpcionesLibroIVA &)> &accion);
    void CargarFormatos(qint64 actual);
    void GuardarOpcionSucursal(const char *columna, int valor);
    const char *ColumnaProximaPagina() const;
};

// Opens the dialog for a class and returns when the user closes it.
void MostrarLibroIVASeteo(TClaseLIva clase);
