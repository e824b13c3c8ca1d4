#pragma once
// The dashboard's month page: purchases against sales, VAT, the year's sales, the seven best
// sellers and companies, orders, delivery notes and work orders of one month, stepped from month
// to month; a double click on the companies chart opens that month's ranking.

#include "reports/tablero/paginadashboard.h"

class TFrmDashboardPag2 : public TPaginaDashboard
{
    Q_OBJECT
public:
    TFrmDashboardPag2();

    bool Cargar() override;
    // One month forward (or back); a day missing in the target month becomes its last day.
    void Paso(int meses);
    void RankingDelMes();
    void Calcular() override;

    QDate CurDate;
    TDatosMes Datos;

    QLabel *LblTitulo;
    QPushButton *BtnMesAnterior, *BtnMesSiguiente;
    TVistaGrafico *cxGrdVentas, *cxGrdVend, *cxGrdEmp, *cxGrdTotalVentasCompras, *cxGrdIVA,
        *cxGrdPedidos, *cxGrdRemitos, *cxGrdOTrab;
};

quint8 MostrarDashboardPag2();
