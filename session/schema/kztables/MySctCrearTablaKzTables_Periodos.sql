-- Un período por mes, de enero de 1900 a diciembre de 2100: los informes lo cruzan para listar
-- todos los meses de un rango de fechas.
DROP TABLE IF EXISTS Periodos;
CREATE TABLE Periodos (
    Ano VARCHAR(4) NOT NULL,
    Mes VARCHAR(2) NOT NULL,
    Mes_Nombre CHAR(10) NULL DEFAULT NULL,
    Mes_Abrev VARCHAR(3) NULL DEFAULT NULL,
    Dia1Per DATE NULL DEFAULT NULL,
    PRIMARY KEY (Ano, Mes),
    KEY IX_Dia1Per (Dia1Per)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Periodos (Ano, Mes, Mes_Nombre, Mes_Abrev, Dia1Per)
SELECT LPAD(1900 + m.n DIV 12, 4, '0'),
       LPAD(m.n MOD 12 + 1, 2, '0'),
       ELT(m.n MOD 12 + 1, 'Enero', 'Febrero', 'Marzo', 'Abril', 'Mayo', 'Junio', 'Julio',
           'Agosto', 'Septiembre', 'Octubre', 'Noviembre', 'Diciembre'),
       ELT(m.n MOD 12 + 1, 'Ene', 'Feb', 'Mar', 'Abr', 'May', 'Jun', 'Jul', 'Ago', 'Sep',
           'Oct', 'Nov', 'Dic'),
       DATE_ADD('1900-01-01', INTERVAL m.n MONTH)
FROM (SELECT U.d + 10 * D.d + 100 * C.d + 1000 * M.d AS n
      FROM (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3
            UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
            UNION ALL SELECT 8 UNION ALL SELECT 9) AS U,
           (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3
            UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
            UNION ALL SELECT 8 UNION ALL SELECT 9) AS D,
           (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3
            UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
            UNION ALL SELECT 8 UNION ALL SELECT 9) AS C,
           (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2) AS M) AS m
WHERE m.n < 2412;
