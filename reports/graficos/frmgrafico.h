#pragma once
// The chart form every statistical chart shares: a Qt Charts view of one query's rows (bar groups
// per series over the rows' labels, or pies), each series switched by its check box, the rows in
// a grid with footer sums ("&Ver Datos"), a landscape print of the chart and a save to an image
// file. Cost and difference series, columns and sums are absent without permission 17.

#include "platform/datagridfwd.h"
#include "printing/reportegrilla.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

QT_BEGIN_NAMESPACE
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QPieSeries;
QT_END_NAMESPACE

struct TSerieGrafico
{
    QString Titulo; // "Total Importe"
    QString Campo; // the query's column with its values
    QString Casilla; // the check box's object name
    QString Leyenda; // the check box's caption (the title when empty)
    bool Costo = false; // cost and difference: absent without permission 17
    bool SinCasilla = false; // drawn when on, but no box switches it
};

struct TDescripcionGrafico
{
    QString Clase; // the form's object name
    QString Caption;
    QString NombreGrafico; // the chart view's object name
    QString CampoX; // the column of the labels
    QStringList Titulos; // the chart's title lines
    QString Etiqueta; // the label above the chart (empty: none)
    QString TituloEjeX; // empty: none
    bool EtiquetasRotadas = false; // the bottom labels turned 90 degrees
    bool Torta = false; // pies, one per series
    std::vector<TSerieGrafico> Series; // the first starts on, the others off
    QString GrupoCasillas = QStringLiteral("GrpBxColGraf");
    bool VerDatos = true;
    bool VerInsumos = false; // a "&Ver Insumos" button without action
    QString LeyendaImprimir = QStringLiteral("&Imprimir");
    QString NombreArchivo; // proposed name of the saved image
    bool ConFiltroArchivo = true; // the bitmap filter in the save dialog
    QString MensajeGuardado; // empty: "Gráfico guardado con exito en " and the path
    // Grid columns shown with the amount mask and summed in the footer, with the label of each
    // sum (LblTotCol1 amount, 2 cost, 3 difference, 4 quantity).
    QStringList CamposSuma;
    std::vector<std::pair<QString, QString>> EtiquetasSuma; // label name, column
};

class TFrmGrafico : public QDialog
{
    Q_OBJECT
public:
    TFrmGrafico(TDescripcionGrafico descripcion, QWidget *owner);
    ~TFrmGrafico() override;

    // Opens the query and draws it; the number of rows.
    int Abrir(const TSqlGrilla &sql);

    platform::Query *MyQuery;
    QChartView *Vista;
    QChart *Grafico;
    QLabel *LblTitulo;
    QGroupBox *Casillas;
    std::vector<QCheckBox *> ChkSeries; // in series order; null for a series without box
    // The rows' grid and its footer, built by Grilla() (null until then).
    QWidget *PnlDBGrdValores = nullptr;
    platform::DataGrid *DBGrdValores = nullptr;
    std::vector<QLabel *> LblTotales; // LblTotCol1.. in the order of EtiquetasSuma
    QPushButton *BtnVerDatos = nullptr, *BtnImprimir, *BtnGuardar, *BtnSalir,
                *BtnVerInsumos = nullptr;
    bool DatosVisibles = false;

    // The rows' grid, built on first use (hidden until "&Ver Datos").
    platform::DataGrid *Grilla();
    bool SerieVisible(int serie) const;
    // The series the user may see (cost ones dropped without permission 17).
    bool SeriePermitida(int serie) const;
    void VerDatos();
    // The printer set-up dialog, then the chart in landscape; false with the message shown.
    bool Imprimir();
    void Guardar();
    // The chart as drawn, at the view's size.
    QImage Imagen() const;
    // A column's sum over every row (nulls as zero).
    TImporte Suma(const QString &campo) const;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void armarSeries();
    void mostrarSeries();
    void mostrarFilas();

    TDescripcionGrafico m_d;
    bool m_costos;
    int m_primera = -1;
    QHBoxLayout *m_centro;
    QBarSeries *m_barras = nullptr;
    std::vector<QBarSet *> m_conjuntos;
    std::vector<QPieSeries *> m_tortas;
};

// Creates the form, opens it and shows it modally; no rows: `sinFilas` as an information box
// (empty: "Consulta sin Resultado.") and no chart, unless `mostrarVacio`. The number of rows.
int MostrarGrafico(TDescripcionGrafico descripcion, const TSqlGrilla &sql,
    const QString &sinFilas = QString(), bool mostrarVacio = false);
