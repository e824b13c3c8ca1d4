-- Conjuntos de rubros de artículos
DROP TABLE IF EXISTS `Articulos_Conjuntos`;
CREATE TABLE `Articulos_Conjuntos` (
  `Id_Conjunto` INT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT DEFAULT NULL,
  `CodConjunto` SMALLINT DEFAULT NULL,
  `Nombre` VARCHAR(80) DEFAULT NULL,
  `ConjuntoRubros` VARCHAR(255) DEFAULT NULL,
  `Nota` TEXT,
  `Activo` BOOLEAN DEFAULT TRUE,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Conjunto`),
  KEY `Inx2` (`Id_Entidad`, `CodConjunto`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
