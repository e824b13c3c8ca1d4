-- Plazos de tiempo que ofrecen los filtros por fecha.
DROP TABLE IF EXISTS PlazosDeTiempo;
CREATE TABLE PlazosDeTiempo (
    Id_Plazo TINYINT UNSIGNED NOT NULL,
    Descripcion VARCHAR(40) NULL DEFAULT NULL,
    Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
    UNIQUE KEY UK_Id_Plazo (Id_Plazo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO PlazosDeTiempo (Id_Plazo, Descripcion) VALUES
(0, 'Sin plazo de tiempo determinado'),
(1, 'Año en curso'),
(2, 'Mes en curso'),
(3, 'Semana en curso'),
(4, 'Dia en curso'),
(5, 'Último Año'),
(6, 'Último Mes'),
(7, 'Últimos 7 días'),
(8, 'Últimas 24Hs.');
