-- Categorías de empresas
DROP TABLE IF EXISTS `Empresas_Categorias`;
CREATE TABLE `Empresas_Categorias` (
  `Id_Categoria` SMALLINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `FechaHoraAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Categoria` VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Observacion` VARCHAR(200) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Categoria`)
) ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
