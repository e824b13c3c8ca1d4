-- Clases de empresa por entidad. Sólo se crea: sus filas las escribe cada entidad, y una base en
-- uso conserva las suyas (sobre una base que ya la tiene, el script termina con error del servidor).
CREATE TABLE Empresas_Clases (
  Tipo CHAR(1) NOT NULL,
  Id_Entidad BIGINT,
  Nombre VARCHAR(15),
  NombrePlural VARCHAR(20),
  EsSistema VARCHAR(50) DEFAULT 'All',
  Orden TINYINT UNSIGNED,
  Activo BOOLEAN NOT NULL DEFAULT TRUE,
  KEY Inx1 (Tipo, Activo, Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
